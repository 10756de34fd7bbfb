# Makes one target with a parallel make: run by the default target of a
# Makefile build, so that a plain `cmake --build build` uses JOBS compilers
# at once.
#
# cmake -DBUILD_DIR=DIR -DJOBS=N -DTARGET=NAME -P parallel_build.cmake
#
# Under a parent make that runs jobs in parallel (make -j4, cmake --build
# -j4, a package build) the inner make joins the parent's job server: the
# rule that runs this script names $(MAKE), so make hands the job server on
# to it as to any recursive make, and MAKEFLAGS passes on unchanged. The
# parent's count then bounds the whole build, whatever else it runs. A -j
# without a job server (make -j1, or -j without a number) passes on as the
# user gave it; CMAKE_BUILD_PARALLEL_LEVEL is then not looked at. Only a
# build started without a -j gets JOBS of its own.
# The other flags and variables (-k, VERBOSE=1) pass on in every case. The
# inner make prints no "Entering directory" lines of its own.
set(flags "$ENV{MAKEFLAGS}")
set(parallel)
if(NOT flags MATCHES "(^| )--jobserver-(auth|fds)=" AND NOT flags MATCHES "(^| )-?j[0-9]*( |$)")
  set(parallel --parallel ${JOBS})
else()
  # The parent's jobs bound the build: CMAKE_BUILD_PARALLEL_LEVEL would
  # have the inner cmake --build force a -j of its own, which makes the
  # inner make leave the job server.
  unset(ENV{CMAKE_BUILD_PARALLEL_LEVEL})
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" ${parallel} --target ${TARGET}
    -- --no-print-directory
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build failed")
endif()
