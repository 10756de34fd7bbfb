# Makes one target with a parallel make: run by the default target of a
# Makefile build, so that a plain `cmake --build build` uses JOBS compilers
# at once. A -jN that the user gave to the outer make wins.
#
# cmake -DBUILD_DIR=DIR -DJOBS=N -DTARGET=NAME -P parallel_build.cmake
set(flags "$ENV{MAKEFLAGS}")
set(jobs ${JOBS})
if(flags MATCHES "(^| )-?j([0-9]+)")
  set(jobs ${CMAKE_MATCH_2})
endif()
# The outer make's job count and jobserver are not ours to share: the inner
# make runs its own count of jobs. Its other flags and variables (-k,
# VERBOSE=1) pass on. It prints no "Entering directory" lines of its own.
string(REGEX REPLACE "(^| )-?j[0-9]*( |$)" "\\1" flags "${flags}")
string(REGEX REPLACE "(^| )--jobserver-(auth|fds)=[^ ]*" "" flags "${flags}")
set(ENV{MAKEFLAGS} "${flags}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --parallel ${jobs} --target ${TARGET}
    -- --no-print-directory
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build failed")
endif()
