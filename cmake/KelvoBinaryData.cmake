# Embeds files as C++ byte arrays with JUCE's binary-data generator (juceaide), as
# juce_add_binary_data does, with two differences that files made during the build need:
# juce_add_binary_data insists that every file exists when CMake configures, and it regenerates
# the sources only when the list of files changes, never when a file's content does. Here the
# sources depend on the files themselves, so a redrawn picture is embedded again.
#
# The generated code is the same: a header with the data constants and their sizes, one .cpp per
# file, the lookups by name over the files in the order given, and a zero byte after every
# file's bytes (not counted in its size).
#
#   kelvo_add_binary_data (target NAMESPACE ns HEADER_NAME header.h SOURCES file...)

function (kelvo_add_binary_data target)
    cmake_parse_arguments (ARG "" "NAMESPACE;HEADER_NAME" "SOURCES" ${ARGN})

    if (NOT ARG_NAMESPACE OR NOT ARG_HEADER_NAME OR NOT ARG_SOURCES)
        message (FATAL_ERROR "kelvo_add_binary_data needs NAMESPACE, HEADER_NAME and SOURCES")
    endif()

    set (out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set (outputs "${out_dir}/${ARG_HEADER_NAME}")
    list (LENGTH ARG_SOURCES count)

    foreach (index RANGE 1 ${count})
        list (APPEND outputs "${out_dir}/BinaryData${index}.cpp")
    endforeach()

    # The generator reads its inputs from a list file; rewritten only when the list changes.
    string (JOIN "\n" file_list ${ARG_SOURCES})
    file (CONFIGURE OUTPUT "${out_dir}/input_file_list" CONTENT "${file_list}\n")

    add_custom_command (OUTPUT ${outputs}
        COMMAND juce::juceaide binarydata "${ARG_NAMESPACE}" "${ARG_HEADER_NAME}" "${out_dir}" "${out_dir}/input_file_list"
        DEPENDS juce::juceaide "${out_dir}/input_file_list" ${ARG_SOURCES}
        COMMENT "Embedding ${count} files in ${ARG_NAMESPACE}"
        VERBATIM)

    add_library (${target} STATIC ${outputs})
    target_include_directories (${target} INTERFACE "${out_dir}")
    target_compile_features (${target} PRIVATE cxx_std_17)

    set_target_properties (${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden)

    if (ARG_HEADER_NAME STREQUAL "BinaryData.h")
        target_compile_definitions (${target} INTERFACE JUCE_TARGET_HAS_BINARY_DATA=1)
    endif()
endfunction()
