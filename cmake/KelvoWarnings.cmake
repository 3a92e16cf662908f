# Warnings for the plug-in's own targets: JUCE's recommended set, and new warnings in our code
# fail the build.

option (KELVO_WARNINGS_AS_ERRORS "Treat warnings in the plug-in's own code as errors" ON)

function (kelvo_enable_warnings target)
    if (KELVO_WARNINGS_AS_ERRORS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options (${target} PRIVATE -Werror)
    endif()
endfunction()
