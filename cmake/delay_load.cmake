# Delay-loaded system DLLs. A program that links the interface target made here
# names those DLLs in its delay-import table instead of its import table: the
# loader does not map them at start-up, and the first call into each loads it.
# The windowed program's switch runs, which deployment tools start, so never
# load the window libraries, whose start-up is most of a small program's (under
# Wine comctl32's even starts Wine's desktop process).
#
# A delay-loaded DLL is found as LoadLibrary finds a bare name: through the
# activation context first (the manifest's common controls 6 for comctl32),
# then the program's folder, the system folder, the Windows folder, the current
# folder and PATH. That is the search a statically imported DLL gets too, except
# that Windows maps the KnownDLLs (user32 and gdi32 among them) from the system
# folder for both; so the program's folder must stay writable by administrators
# only, as it is where the package installs it.
#
# Only functions are delay-loaded: a variable exported by one of the DLLs
# cannot be, and a reference to one still binds through the ordinary import
# library, which the programs' import-table check then reports.
#
# Usage: add_delay_loaded_libraries(TARGET dll...)   e.g. user32.dll
function(add_delay_loaded_libraries target)
    add_library(${target} INTERFACE)
    if(MSVC)
        foreach(dll IN LISTS ARGN)
            string(REGEX REPLACE "\\.dll$" "" library "${dll}")
            target_link_libraries(${target} INTERFACE ${library})
            target_link_options(${target} INTERFACE "/DELAYLOAD:${dll}")
        endforeach()
        # The helper that loads a DLL at its first call.
        target_link_libraries(${target} INTERFACE delayimp)
    elseif(MINGW)
        # mingw-w64 ships no delay-import libraries: dlltool makes one per DLL
        # from the exports of its import library. It links before the ordinary
        # import libraries that the compiler adds, so it is the one that
        # resolves the calls; the helper, __delayLoadHelper2, is in libmingwex.
        set(folder ${CMAKE_BINARY_DIR}/delay_load)
        file(MAKE_DIRECTORY ${folder})
        set(archives)
        foreach(dll IN LISTS ARGN)
            string(REGEX REPLACE "\\.dll$" "" library "${dll}")
            find_library(ACTCUST_IMPORT_LIBRARY_${library} NAMES ${library} REQUIRED)
            set(importLibrary ${ACTCUST_IMPORT_LIBRARY_${library}})
            set(definitions ${folder}/${library}.def)
            set(archive ${folder}/lib${library}_delay.a)
            add_custom_command(OUTPUT ${archive}
                COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT_LIBRARY=${importLibrary} -DDLL=${dll}
                        -DDEFINITIONS=${definitions} -P ${PROJECT_SOURCE_DIR}/cmake/delay_import_definitions.cmake
                COMMAND ${CMAKE_DLLTOOL} --dllname ${dll} --input-def ${library}.def
                        --output-delaylib lib${library}_delay.a
                DEPENDS ${importLibrary} ${PROJECT_SOURCE_DIR}/cmake/delay_import_definitions.cmake
                # dlltool names its symbols after the output's path: a relative
                # one keeps the build folder out of them.
                WORKING_DIRECTORY ${folder}
                COMMENT "Making the delay-import library of ${dll}"
                VERBATIM)
            list(APPEND archives ${archive})
        endforeach()
        add_custom_target(${target}_archives DEPENDS ${archives})
        add_dependencies(${target} ${target}_archives)
        target_link_libraries(${target} INTERFACE ${archives})
    else()
        message(FATAL_ERROR "add_delay_loaded_libraries: no recipe for this toolchain")
    endif()
endfunction()
