// A stand-in program for start tests: appends its arguments and working folder to the file named by
// PELMO_RECORD_FILE, one line per start, then ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* file = std::getenv("PELMO_RECORD_FILE");
  if (!file) return 1;
  FILE* out = std::fopen(file, "a");
  if (!out) return 1;
  char cwd[4096] = "?";
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = '?';
  std::fprintf(out, "cwd=%s", cwd);
  for (int i = 1; i < argc; ++i) std::fprintf(out, " arg=%s", argv[i]);
  std::fprintf(out, "\n");
  std::fclose(out);
  return 0;
}
