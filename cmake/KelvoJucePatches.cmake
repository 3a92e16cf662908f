# Mends faults of the framework (JUCE 7.0.5, as Debian packages it and as the release has it):
# of the plug-in wrappers that ship inside our bundles, and of modules compiled into kelvo_juce.
# Both are compiled from the framework's sources, so the mends are patches (cmake/juce-patches,
# each file says what it mends and why) applied at configure time to copies of those sources in
# the build tree; the framework's own files are never touched. The targets then compile the copies.
#
# Call kelvo_use_patched_plugin_wrappers (<plug-in target>) after juce_add_plugin, and
# kelvo_use_patched_framework_modules() once the framework is found. A framework whose sources no
# longer match a patch stops the configure step, rather than building unmended code.

set (KELVO_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/01-vst3-input-mapping-by-reference.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/02-vst3-private-data-size.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/03-lv2-state-size-prefix.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/04-lv2-block-length-without-reallocation.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/05-lv2-maintainer-mailbox.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/07-plugin-message-thread-idle-pause.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/08-vst3-run-loop-of-each-window.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/10-plugin-wrappers-read-the-latency-without-a-data-race.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/11-vst3-restarts-from-a-message-of-the-controller.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/12-a-refused-nan-leaves-the-hosts-view-at-the-kept-value.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/15-lv2-tells-the-host-every-value.patch")

# The framework files the patches change, relative to the modules folder.
set (KELVO_JUCE_PATCHED_FILES
    juce_audio_processors/format_types/juce_VST3Common.h
    juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    juce_audio_plugin_client/LV2/juce_LV2_Client.cpp
    juce_audio_plugin_client/utility/juce_LinuxMessageThread.h)

set (KELVO_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")

# And faults of modules compiled into kelvo_juce, which the plug-in, the tests and the tools
# share: a copy of each whole module is compiled in its place.
set (KELVO_JUCE_PATCHED_MODULES juce_audio_processors juce_gui_basics)
set (KELVO_JUCE_MODULE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/06-parameter-attachment-without-messages-from-other-threads.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/09-parameters-keep-their-value-on-nan.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/13-window-focus-regained-leaves-a-field-that-took-it.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/14-nested-gestures-of-a-parameter-are-one.patch")
set (KELVO_JUCE_MODULE_PATCHED_FILES
    juce_audio_processors/utilities/juce_ParameterAttachments.cpp
    juce_audio_processors/utilities/juce_AudioParameterChoice.cpp
    juce_audio_processors/utilities/juce_AudioParameterBool.cpp
    juce_audio_processors/utilities/juce_AudioParameterInt.cpp
    juce_audio_processors/utilities/juce_AudioParameterFloat.cpp
    juce_audio_processors/processors/juce_AudioProcessor.cpp
    juce_gui_basics/windows/juce_ComponentPeer.cpp)
set (KELVO_PATCHED_JUCE_MODULE_DIR "${CMAKE_BINARY_DIR}/juce-patched-modules")

# Copies the given framework folders and the files to be patched from `modules_dir` into
# `destination` and applies the patches there. Done again only when the framework or a patch
# changed, so that an unchanged tree does not recompile the copies.
function (_kelvo_prepare_patched_juce modules_dir destination folders files patches)
    find_program (KELVO_PATCH_PROGRAM patch REQUIRED)
    set (inputs "${modules_dir}")

    # A copied module's header carries its version: a new framework copies again.
    foreach (folder IN LISTS folders)
        file (SHA256 "${modules_dir}/${folder}/${folder}.h" header_hash)
        list (APPEND inputs "${folder}" "${header_hash}")
    endforeach()

    foreach (patch_file IN LISTS patches)
        file (SHA256 "${patch_file}" patch_hash)
        list (APPEND inputs "${patch_hash}")
    endforeach()

    foreach (relative IN LISTS files)
        file (SHA256 "${modules_dir}/${relative}" source_hash)
        list (APPEND inputs "${source_hash}")
    endforeach()

    string (SHA256 stamp "${inputs}")
    set (stamp_file "${destination}/.patched")

    if (EXISTS "${stamp_file}")
        file (READ "${stamp_file}" previous_stamp)

        if (previous_stamp STREQUAL stamp)
            return()
        endif()
    endif()

    file (REMOVE_RECURSE "${destination}")

    foreach (folder IN LISTS folders)
        file (COPY "${modules_dir}/${folder}" DESTINATION "${destination}")
    endforeach()

    # The patches are written with LF line ends; the framework's files may have CRLF (Debian's
    # do), so the copies to be patched are given LF first.
    foreach (relative IN LISTS files)
        file (READ "${modules_dir}/${relative}" text)
        string (REPLACE "\r\n" "\n" text "${text}")
        file (WRITE "${destination}/${relative}" "${text}")
    endforeach()

    foreach (patch_file IN LISTS patches)
        execute_process (
            # Options both GNU and BSD patch know: strip one level, never reverse, never ask,
            # no fuzz: a hunk applies where its whole context matches, or the step fails.
            COMMAND "${KELVO_PATCH_PROGRAM}" -p1 -N -t -F 0 -i "${patch_file}"
            WORKING_DIRECTORY "${destination}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            message (FATAL_ERROR "${patch_file} does not apply to the framework in ${modules_dir}:\n${output}")
        endif()
    endforeach()

    file (WRITE "${stamp_file}" "${stamp}")
endfunction()

# The sources of an interface target, with those under `modules_dir` taken from `destination`.
function (_kelvo_point_sources_at_copy target modules_dir destination)
    get_target_property (sources ${target} INTERFACE_SOURCES)
    string (LENGTH "${modules_dir}/" prefix_length)
    set (patched_sources)

    foreach (source IN LISTS sources)
        string (FIND "${source}" "${modules_dir}/" position)

        if (position EQUAL 0)
            string (SUBSTRING "${source}" ${prefix_length} -1 relative)
            set (source "${destination}/${relative}")
        endif()

        list (APPEND patched_sources "${source}")
    endforeach()

    set_property (TARGET ${target} PROPERTY INTERFACE_SOURCES ${patched_sources})
endfunction()

# Makes the plug-in's VST3 and LV2 targets compile the patched wrapper sources.
function (kelvo_use_patched_plugin_wrappers target)
    get_target_property (modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    _kelvo_prepare_patched_juce ("${modules_dir}" "${KELVO_PATCHED_JUCE_DIR}" juce_audio_plugin_client
                                 "${KELVO_JUCE_PATCHED_FILES}" "${KELVO_JUCE_PATCHES}")
    set_property (DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELVO_JUCE_PATCHES})

    foreach (format IN ITEMS VST3 LV2)
        if (NOT TARGET ${target}_${format})
            continue()
        endif()

        # The wrapper's sources reach the plug-in target through the framework's interface
        # library for the format: point them at the copies.
        _kelvo_point_sources_at_copy (juce_audio_plugin_client_${format} "${modules_dir}" "${KELVO_PATCHED_JUCE_DIR}")

        # And the patched framework header in place of the original.
        target_include_directories (${target}_${format} BEFORE PRIVATE "${KELVO_PATCHED_JUCE_DIR}")
    endforeach()
endfunction()

# Makes kelvo_juce compile the patched copies of the framework's modules.
function (kelvo_use_patched_framework_modules)
    get_target_property (modules_dir juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)

    foreach (module IN LISTS KELVO_JUCE_PATCHED_MODULES)
        get_target_property (module_dir juce::${module} INTERFACE_JUCE_MODULE_PATH)

        if (NOT module_dir STREQUAL modules_dir)
            message (FATAL_ERROR "${module} is in ${module_dir}, not beside the other modules in ${modules_dir}")
        endif()
    endforeach()

    _kelvo_prepare_patched_juce ("${modules_dir}" "${KELVO_PATCHED_JUCE_MODULE_DIR}" "${KELVO_JUCE_PATCHED_MODULES}"
                                 "${KELVO_JUCE_MODULE_PATCHED_FILES}" "${KELVO_JUCE_MODULE_PATCHES}")
    set_property (DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELVO_JUCE_MODULE_PATCHES})

    foreach (module IN LISTS KELVO_JUCE_PATCHED_MODULES)
        _kelvo_point_sources_at_copy (${module} "${modules_dir}" "${KELVO_PATCHED_JUCE_MODULE_DIR}")
    endforeach()
endfunction()
