# Builds every target of the tree, the framework library included, with a sanitizer:
#   address - AddressSanitizer and UndefinedBehaviorSanitizer, every report fatal
#   thread  - ThreadSanitizer
# Each needs a build tree of its own; scripts/test.sh keeps them under build/.

set (KELVO_SANITIZER "" CACHE STRING "Build every target with a sanitizer: address (with undefined) or thread")
set_property (CACHE KELVO_SANITIZER PROPERTY STRINGS "" address thread)

if (KELVO_SANITIZER STREQUAL "address")
    set (kelvo_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif (KELVO_SANITIZER STREQUAL "thread")
    set (kelvo_sanitizer_flags -fsanitize=thread)
elseif (KELVO_SANITIZER)
    message (FATAL_ERROR "KELVO_SANITIZER must be empty, address or thread, not '${KELVO_SANITIZER}'")
endif()

if (kelvo_sanitizer_flags)
    if (NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message (FATAL_ERROR "KELVO_SANITIZER needs GCC or Clang")
    endif()

    # Line tables and frame pointers give the reports readable stacks at little build cost.
    add_compile_options (${kelvo_sanitizer_flags} -fno-omit-frame-pointer -g1)
    add_link_options (${kelvo_sanitizer_flags})
endif()
