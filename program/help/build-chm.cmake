# Builds the help file: the sources (UTF-8) are written in Windows-1251, which the help
# viewer expects for a Russian help file, and compiled with chmcmd.
# cmake -DSRC=<help folder> -DWORK=<scratch folder> -DOUT=<file.CHM> -DCHMCMD=<chmcmd> -P build-chm.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources ${SRC}/*.htm ${SRC}/*.hhp ${SRC}/*.hhc ${SRC}/*.hhk)
foreach(f ${sources})
  get_filename_component(name ${f} NAME)
  execute_process(COMMAND iconv -f UTF-8 -t CP1251 ${f} OUTPUT_FILE ${WORK}/${name}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "iconv failed on ${f}")
  endif()
endforeach()
execute_process(COMMAND ${CHMCMD} MIRVALT.hhp WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/MIRVALT.CHM)
  message(FATAL_ERROR "chmcmd failed:\n${out}")
endif()
file(COPY_FILE ${WORK}/MIRVALT.CHM ${OUT})
