/* A library no test links, for the tests of loading the GL driver's libraries ahead. */
int preload_probe_answer(void) { return 42; }
