#pragma once
// A watcher of the application log, for end-to-end tests that act on what the game logs.

// Called with each line written to the application log, under the log's lock (so it must not log);
// nullptr stops the calls.
void AppLogSetWatcher(void (*watcher)(const char* line));
