// Entry of the settings tool; its dialog and registry table plug in here.
int main() { return 0; }
