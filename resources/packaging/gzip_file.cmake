# Compresses one file the way Debian ships documentation: best compression, no name or time
# stamp, so the output depends on the input alone.
# Usage: cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip_file.cmake
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip failed on ${INPUT}")
endif()
