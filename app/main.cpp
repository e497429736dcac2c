// duoplay: the game in a window, or headless from an input script.
int main() { return 0; }
