// Process entry of the game program. The window, frame loop and game system plug in here.
int main() { return 0; }
