# build/dist: the shipped programs and the default skin, ready to copy onto media.
set(ZELVAR_DIST_PROGRAMS "")
foreach(t Zelvar Quenby)
  if(TARGET ${t})
    list(APPEND ZELVAR_DIST_PROGRAMS $<TARGET_FILE:${t}>)
  endif()
endforeach()
set(ZELVAR_DIST_HALVIK ${ZELVAR_X64_DIR}/stub/Halvik.exe)
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVAR_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -DDIST=${ZELVAR_DIST_DIR} -DSKIN=${CMAKE_SOURCE_DIR}/skin
          "-DFILES=${ZELVAR_DIST_PROGRAMS};${ZELVAR_DIST_HALVIK};${CMAKE_SOURCE_DIR}/skinedit/SkinEd.templ"
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyDist.cmake
  DEPENDS x64 ${ZELVAR_DIST_TARGETS}
  COMMENT "Assembling build/dist"
  VERBATIM)
foreach(t Zelvar Quenby)
  if(TARGET ${t})
    add_dependencies(dist ${t})
  endif()
endforeach()
