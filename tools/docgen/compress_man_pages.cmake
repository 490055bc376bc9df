# cmake -DDIR=... -DGZIP=... -P compress_man_pages.cmake
# DIR/NAME.1 -> DIR/gz/NAME.1.gz, with gzip -9n (no name or time stored, so
# the same pages give the same bytes).
file(GLOB pages ${DIR}/*.1)
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  execute_process(COMMAND ${GZIP} -9nc ${page}
                  OUTPUT_FILE ${DIR}/gz/${name}.gz
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed for ${page}")
  endif()
endforeach()
