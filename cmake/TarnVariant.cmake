# The layer build of the portable code: once Tarn's Xlib exists, every
# portable library and test is built a second time against it (see
# orrery_xlib_variants). tarn_xlayer is what those variants link.
if(TARGET tarn_x11)
  add_library(tarn_xlayer INTERFACE)
  target_link_libraries(tarn_xlayer INTERFACE tarn_x11)
endif()
