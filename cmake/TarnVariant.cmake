# The layer build of the portable code: every
# portable library and test is built a second time against it (see
# orrery_xlib_variants). tarn_xlayer is what those variants link.
add_library(tarn_xlayer INTERFACE)
target_link_libraries(tarn_xlayer INTERFACE tarn_x11)

# In the layer build no header of the system's Xlib may be seen. Tarn's
# headers come first on the include path, and each source starts with Tarn's
# check that they did; a header Tarn does not have (<X11/Xresource.h>) would still
# be found in the system's folder, so every such header gets a stand-in here
# that stops the compilation.
set(system_x11 ${X11_INCLUDE_DIR}/X11)
set(stand_ins ${CMAKE_BINARY_DIR}/tarn-only-x11)
# Made afresh: a header Tarn has gained since the last configure loses its stand-in.
file(REMOVE_RECURSE ${stand_ins})
file(GLOB_RECURSE system_headers RELATIVE ${system_x11} ${system_x11}/*.h)
foreach(header IN LISTS system_headers)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/xlayer/include/X11/${header})
    file(CONFIGURE OUTPUT ${stand_ins}/X11/${header}
         CONTENT "#error \"<X11/${header}> is the system's Xlib; the layer build sees only Tarn's headers\"\n")
  endif()
endforeach()
target_include_directories(tarn_xlayer INTERFACE ${stand_ins})
