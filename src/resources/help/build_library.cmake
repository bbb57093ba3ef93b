# Joins the help sources into one help library.  Called with -DOUTPUT=<file>
# and -DSOURCES=<file;file;...>; each source ends with a line end, so that
# no line runs into the next file's first one.
file(WRITE "${OUTPUT}.part" "")
foreach(source IN LISTS SOURCES)
  file(READ "${source}" text)
  string(LENGTH "${text}" length)
  if(length GREATER 0)
    math(EXPR last "${length} - 1")
    string(SUBSTRING "${text}" ${last} 1 tail)
    if(NOT tail STREQUAL "\n")
      string(APPEND text "\n")
    endif()
  endif()
  file(APPEND "${OUTPUT}.part" "${text}")
endforeach()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
