// Options the sanitizer runtimes read at start-up, built into every test
// program: a test run stops at the first undefined behaviour, whichever way
// the program is started (ctest, by hand, under a debugger).
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
