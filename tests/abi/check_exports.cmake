# Fails unless every defined dynamic symbol of LIBRARY belongs to the public
# API: namespace qv, the vtable and type information of its classes, or a
# qvfm_ function that the C header C_HEADER declares; and unless every
# function C_HEADER declares is exported.
#
# A Windows DLL (LIBRARY ending in .dll) is read through its export table
# (OBJDUMP -p, demangled by CXXFILT; exported_symbols_pe.cmake). With
# REFERENCE, the ELF shared library of a native build, the DLL must export
# the same symbols as it.
cmake_minimum_required(VERSION 3.24)
if(LIBRARY MATCHES "\\.dll$")
  include(${CMAKE_CURRENT_LIST_DIR}/exported_symbols_pe.cmake)
  qvfm_pe_exports(${LIBRARY} symbols)
  if(REFERENCE)
    qvfm_compare_with_elf_exports(${LIBRARY} ${REFERENCE})
  endif()
else()
  find_program(NM nm REQUIRED)
  execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
  endif()
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(count 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
  if(name MATCHES "FeatureManagerImpl|boost|detail::")
    message(FATAL_ERROR "implementation symbol exported: ${name}")
  endif()
  if(name MATCHES "^qvfm_")
    list(APPEND exported_c "${name}")
  elseif(NOT name MATCHES "^(qv::|vtable for qv::|typeinfo for qv::|typeinfo name for qv::)")
    message(FATAL_ERROR "symbol outside the public API exported: ${name}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
foreach(required "qv::InitFeatureManager" "qv::IFeatureManager::~IFeatureManager"
                 "qv::QVFeatureEnableStage::getStage" "qv::qvfm::AssertFn"
                 "vtable for qv::IFeatureManager"
                 "qv::IsFeatureEnabled(char const*"
                 "qv::Feature::Feature(char const*"
                 "qv::Feature::IsEnabled() const"
                 "qv::Feature::GetStage() const"
                 "qv::SetFeatureObserverFunction("
                 "qv::GetFeatureUsage()"
                 "qv::WriteFeatureUsage("
                 "qv::GetFeatureDetail(char const*"
                 # The test kit's entry points (src/api/testing_hooks.h).
                 "qv::testing_internal::MakeScopeManager("
                 "qv::testing_internal::ExchangeGlobalManager(")
  string(FIND "${symbols}" "${required}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "public symbol missing: ${required}")
  endif()
endforeach()

# The C interface: exactly the functions its header declares, and the test
# kit's C entry points, which the kit's own header declares.
file(READ ${C_HEADER} header)
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../src/api/testing_hooks.h kit_header)
string(APPEND header "${kit_header}")
string(REGEX MATCHALL "QVFM_EXPORT[^;(]*[ *]qvfm_[a-z_]+\\(" declarations "${header}")
set(declared_c "")
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "qvfm_[a-z_]+" function "${declaration}")
  list(APPEND declared_c "${function}")
endforeach()
list(LENGTH declared_c declared_count)
if(declared_count EQUAL 0)
  message(FATAL_ERROR "no qvfm_ function found in ${C_HEADER}")
endif()
foreach(function IN LISTS declared_c)
  if(NOT function IN_LIST exported_c)
    message(FATAL_ERROR "C function declared but not exported: ${function}")
  endif()
endforeach()
foreach(function IN LISTS exported_c)
  if(NOT function IN_LIST declared_c)
    message(FATAL_ERROR "C symbol exported but not declared: ${function}")
  endif()
endforeach()
message(STATUS "${count} exported symbols, all public; "
               "${declared_count} C functions, all exported")
