# The export table of a Windows DLL, for check_exports.cmake. The names are
# read with OBJDUMP -p (default x86_64-w64-mingw32-objdump) and demangled with
# CXXFILT (default x86_64-w64-mingw32-c++filt): MinGW's C++ names use the same
# mangling as on Linux.

function(qvfm_pe_export_names library out_var)
  if(NOT OBJDUMP)
    find_program(OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${library}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${library}")
  endif()
  # The name table follows "[Ordinal/Name Pointer] Table" up to a blank line:
  #   [   3] _ZN2qv17GetFeatureManagerEv
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${library} exports nothing")
  endif()
  string(SUBSTRING "${dump}" ${at} -1 table)
  string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
    list(APPEND names "${name}")
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# The demangled export names, one a line, as `nm -D -C` would list them.
function(qvfm_pe_exports library out_var)
  qvfm_pe_export_names(${library} names)
  if(NOT CXXFILT)
    find_program(CXXFILT NAMES x86_64-w64-mingw32-c++filt c++filt REQUIRED)
  endif()
  execute_process(COMMAND ${CXXFILT} ${names}
                  OUTPUT_VARIABLE demangled RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CXXFILT} failed")
  endif()
  set(${out_var} "${demangled}" PARENT_SCOPE)
endfunction()

# Fails unless `library` (a DLL) exports exactly the dynamic symbols of
# `reference` (the ELF shared library of a native build) but for the type
# information names: MinGW compares type information by name text and keeps
# those strings inside the DLL.
function(qvfm_compare_with_elf_exports library reference)
  qvfm_pe_export_names(${library} windows)
  find_program(NM nm REQUIRED)
  execute_process(COMMAND ${NM} -D --defined-only ${reference}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${reference}")
  endif()
  string(REGEX MATCHALL "[^ \n]+\n" lines "${listing}")
  set(elf "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    string(REGEX REPLACE "@.*" "" name "${name}")  # a version tag
    if(NOT name MATCHES "^_ZTS")
      list(APPEND elf "${name}")
    endif()
  endforeach()
  list(SORT elf)
  list(SORT windows)
  set(only_elf ${elf})
  list(REMOVE_ITEM only_elf ${windows})
  set(only_windows ${windows})
  list(REMOVE_ITEM only_windows ${elf})
  if(only_elf OR only_windows)
    message(FATAL_ERROR "the DLL and ${reference} export different symbols:\n"
            "  only in the shared object: ${only_elf}\n"
            "  only in the DLL: ${only_windows}")
  endif()
  list(LENGTH windows count)
  message(STATUS "${count} exported symbols, the same as ${reference}")
endfunction()
