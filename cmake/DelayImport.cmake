# zelvar_delay_import_libs(VAR DLL...): delay-import libraries of the named
# system DLLs, in VAR. A program linked with one binds to that DLL at its first
# call into it instead of at start. Made once per build tree, with the
# toolchain's nm and dlltool, from the toolchain's own import libraries.
function(zelvar_delay_import_libs var)
  set(dir ${CMAKE_BINARY_DIR}/delayimp)
  file(MAKE_DIRECTORY ${dir})
  set(libs)
  foreach(dll IN LISTS ARGN)
    unset(implib)
    find_library(implib NAMES ${dll} NO_CACHE REQUIRED)
    set(def ${dir}/${dll}.def)
    set(out ${dir}/lib${dll}_delay.a)
    if(NOT EXISTS ${out} OR ${implib} IS_NEWER_THAN ${out})
      execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${implib}
                      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
      string(REGEX MATCHALL " I __imp_[^\r\n]+" entries "${symbols}")
      list(TRANSFORM entries REPLACE "^ I __imp_" "")
      list(REMOVE_DUPLICATES entries)
      list(JOIN entries "\n" exports)
      file(WRITE ${def} "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
      execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll}.dll --output-delaylib ${out}
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND libs ${out})
  endforeach()
  set(${var} ${libs} PARENT_SCOPE)
endfunction()
