# Makes one target with a parallel make: run by the default target of a
# Makefile build, so that a plain `cmake --build build` uses JOBS compilers
# at once. A -jN that the user gave to the outer make wins.
#
# cmake -DBUILD_DIR=DIR -DJOBS=N -DTARGET=NAME -P parallel_build.cmake
set(jobs ${JOBS})
if("$ENV{MAKEFLAGS}" MATCHES "(^| )-?j([0-9]+)")
  set(jobs ${CMAKE_MATCH_2})
endif()
# The outer make's jobserver is not ours to share: the inner make runs its
# own count of jobs. It prints no "Entering directory" lines of its own.
set(ENV{MAKEFLAGS} "")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --parallel ${jobs} --target ${TARGET}
    -- --no-print-directory
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build failed")
endif()
