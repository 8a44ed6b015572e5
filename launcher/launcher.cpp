// Entry of the launcher; the single-instance check and the start of the settings tool plug in here.
int main() { return 0; }
