# Mirrors SOURCE into DESTINATION with one symbolic link per file, so the
# build tree's resources folder always shows the source tree's files as they
# are. Links whose file has gone are removed; regular files in DESTINATION
# (the generated images) are left alone.
if(NOT SOURCE OR NOT DESTINATION)
  message(FATAL_ERROR "LinkResources.cmake needs -DSOURCE=... and -DDESTINATION=...")
endif()

file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB_RECURSE present LIST_DIRECTORIES false ${DESTINATION}/*)
foreach(path ${present})
  if(IS_SYMLINK ${path} AND NOT EXISTS ${path})
    file(REMOVE ${path})
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(relative ${files})
  set(target ${DESTINATION}/${relative})
  if(IS_SYMLINK ${target})
    file(READ_SYMLINK ${target} pointed)
    if(pointed STREQUAL "${SOURCE}/${relative}")
      continue()
    endif()
    file(REMOVE ${target})
  elseif(EXISTS ${target})
    continue()
  endif()
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${SOURCE}/${relative} ${target} SYMBOLIC)
endforeach()
