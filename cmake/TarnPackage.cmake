# Tarn as a library for other programs: `cmake --install` puts its headers,
# two static libraries (libtarn-x11.a, Tarn's Xlib; libtarn-win32.a, the
# Win32 subset it runs on) and tarn-x11.pc into the prefix, so that
#   cc prog.c $(pkg-config --cflags --libs tarn-x11)
# builds an ordinary C Xlib program on Tarn.
# One archive per library of the subset and of the layer would leave the
# link order of every folder's archive to every program; one archive each resolves
# the references between folders by itself.
function(tarn_archive target output)
  set(objects "")
  foreach(lib IN LISTS ARGN)
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  add_library(${target} STATIC ${objects})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} LINKER_LANGUAGE CXX)
  install(TARGETS ${target} ARCHIVE DESTINATION lib)
endfunction()

# The libraries of xlayer/, from its one list of folders.
tarn_archive(tarn_x11_archive tarn-x11 ${TARN_X11_LIBRARIES})
tarn_archive(tarn_win32_archive tarn-win32 ${tarn_win32_libraries})
# The desktop host's module, which programs load from the prefix's lib/.
install(TARGETS tarn-desktop LIBRARY DESTINATION lib)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/xlayer/include/X11 ${PROJECT_SOURCE_DIR}/xlayer/include/tarn
        DESTINATION include)

set(TARN_PC_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/xlayer/package/tarn-x11.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/tarn-x11.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarn-x11.pc DESTINATION lib/pkgconfig)
