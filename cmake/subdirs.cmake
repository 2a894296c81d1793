# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
file(GLOB _qm_subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
list(SORT _qm_subdirs)
foreach(_qm_dir IN LISTS _qm_subdirs)
  if(IS_DIRECTORY ${_qm_dir} AND EXISTS ${_qm_dir}/CMakeLists.txt)
    add_subdirectory(${_qm_dir})
  endif()
endforeach()
