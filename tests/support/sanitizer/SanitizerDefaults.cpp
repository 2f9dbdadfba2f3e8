// Options the sanitizer runtimes read at start-up, built into every test
// program: a test run stops at the first undefined behaviour, whichever way
// the program is started (ctest, by hand, under a debugger).
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// The toolkit's image readers load every format plugin, and some of the
// libraries they bring keep thread-local storage allocated on demand. With
// those blocks tracked, the leak check at exit reads a stale block of the
// main thread and its tracer dies (a known fault of this runtime with this
// C library); the leak check itself still runs, without them as roots.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
