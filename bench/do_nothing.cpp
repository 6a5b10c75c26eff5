// A C++ program that starts and ends: the floor for the program's own start.
int main() { return 0; }
