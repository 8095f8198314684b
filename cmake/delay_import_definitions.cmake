# Writes the module-definition file that dlltool makes a delay-import library
# from: the functions that an import library exports, read from its symbols.
# Each import carries an __imp_NAME pointer; a function also carries a NAME
# thunk, a variable does not, and only functions can be delay-loaded.
# Usage: cmake -DNM=nm -DIMPORT_LIBRARY=libuser32.a -DDLL=user32.dll
#              -DDEFINITIONS=user32.def -P delay_import_definitions.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIBRARY}")
endif()
string(REGEX MATCHALL "[0-9a-fA-F]+ I __imp_[A-Za-z_][A-Za-z0-9_]*" pointers "${symbols}")
list(TRANSFORM pointers REPLACE "^[0-9a-fA-F]+ I __imp_" "")
string(REGEX MATCHALL "[0-9a-fA-F]+ T [A-Za-z_][A-Za-z0-9_]*" thunks "${symbols}")
list(TRANSFORM thunks REPLACE "^[0-9a-fA-F]+ T " "")
set(exports "")
foreach(name IN LISTS thunks)
    if(name IN_LIST pointers)
        string(APPEND exports "    ${name}\n")
    endif()
endforeach()
if(exports STREQUAL "")
    message(FATAL_ERROR "${IMPORT_LIBRARY} exports no function")
endif()
file(WRITE ${DEFINITIONS} "LIBRARY ${DLL}\nEXPORTS\n${exports}")
