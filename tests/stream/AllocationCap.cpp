// Caps single allocations in the sanitizer build of the stream tests, so a
// reader that trusts a damaged length fails its test instead of quietly
// reserving gigabytes.
#if defined(__SANITIZE_ADDRESS__)
#define MIRTAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRTAS_ASAN 1
#endif
#endif

#ifdef MIRTAS_ASAN
extern "C" const char *__asan_default_options()
{
    return "max_allocation_size_mb=256:allocator_may_return_null=1";
}
#endif
