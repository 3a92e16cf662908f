# Finds JUCE and compiles its modules once into the static library `kelvo_juce`,
# which the plug-in, the tests, the benchmarks and the tools all link.

set (KELVO_JUCE_DIR "" CACHE PATH
    "A JUCE 7 checkout to build against instead of an installed JUCE package (for example on macOS)")

if (KELVO_JUCE_DIR)
    add_subdirectory ("${KELVO_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
else()
    find_package (JUCE CONFIG REQUIRED)
endif()

option (KELVO_PLUGIN_HOSTING
    "Compile JUCE's VST3 and LV2 hosting, which the host-level tests use to load the built bundles" ON)

add_library (kelvo_juce STATIC)

target_link_libraries (kelvo_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Debian's JUCE package strips the bundled FLAC and Ogg Vorbis sources. The plug-in reads
# and writes no audio files, so both codecs are switched off instead of linking the system
# libraries. The web browser and curl are off as well: nothing here opens a page or a URL.
target_compile_definitions (kelvo_juce
    PUBLIC
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_PLUGINHOST_VST3=$<BOOL:${KELVO_PLUGIN_HOSTING}>
        JUCE_PLUGINHOST_LV2=$<BOOL:${KELVO_PLUGIN_HOSTING}>
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        $<TARGET_PROPERTY:kelvo_juce,COMPILE_DEFINITIONS>)

# In the AddressSanitizer tree the framework's own leak detector counts the objects of every
# class that declares one and reports, through its assertion log, any class with objects still
# alive at exit (the editor's lifetime test makes such a report fail). Defined for everything
# that links the library, since it changes the layout of those classes.
if (KELVO_SANITIZER STREQUAL "address")
    target_compile_definitions (kelvo_juce PUBLIC JUCE_CHECK_MEMORY_LEAKS=1 JUCE_LOG_ASSERTIONS=1)
endif()

# Consumers see JUCE's headers as system headers, so that our stricter warnings apply to our
# code only.
target_include_directories (kelvo_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:kelvo_juce,INCLUDE_DIRECTORIES>)

# The library ends up inside plug-in modules, so it must be position independent and keep its
# symbols to itself: two plug-ins (or a host and a plug-in) each carry their own JUCE.
set_target_properties (kelvo_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Debian's package strips JUCE's bundled zlib, libpng and libjpeg: use the system's.
# A JUCE checkout (KELVO_JUCE_DIR) still carries and compiles its own copies.
if (NOT KELVO_JUCE_DIR AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package (ZLIB REQUIRED)
    target_compile_definitions (kelvo_juce PUBLIC
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0)
    target_link_libraries (kelvo_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS ZLIB::ZLIB)
endif()

# JUCE's own sources are not ours to keep warning-free.
if (CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options (kelvo_juce PRIVATE -w)
endif()
