// The font configuration library that Qt loads keeps caches it never frees;
// the leak checker of sanitizer builds is told to leave them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
