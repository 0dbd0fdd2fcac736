// Entry point: command-line arguments are ignored on purpose.
int main() { return 0; }
