# Fails when the object file compiled with -mavx2 defines a weak symbol: the
# out-of-line copy of an inline or template function (say, std::vector's
# growth) that the linker may pick for every caller, so that baseline code on
# a processor without AVX2 would run AVX2 instructions.
#   cmake -DNM=... -DOBJECTS="a.o;b.o" -P avx2_object_check.cmake
foreach(object IN LISTS OBJECTS)
  if(object MATCHES "avx2\\.cpp\\.o$")
    set(avx2_object ${object})
  endif()
endforeach()
if(NOT avx2_object)
  message(FATAL_ERROR "no avx2.cpp object among ${OBJECTS}")
endif()
execute_process(COMMAND ${NM} --defined-only ${avx2_object}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${avx2_object}")
endif()
string(REGEX MATCHALL "[^\n]* [VWuvw] [^\n]*" shared "${symbols}")
if(shared)
  message(FATAL_ERROR "shared code compiled with AVX2 in ${avx2_object}:\n${shared}")
endif()
if(NOT symbols MATCHES "fill_pixels_avx2")
  message(FATAL_ERROR "no AVX2 kernels in ${avx2_object}:\n${symbols}")
endif()
