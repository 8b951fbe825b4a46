/* The floor: a program that does nothing, linked like property-inspector. */
int main(void) { return 0; }
