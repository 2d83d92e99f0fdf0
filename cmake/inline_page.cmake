# Writes the page as one file: web/index.html with its style sheet and its
# scripts (the program's module, then the page's own) put inline in place of
# the tags that name them, so that the page needs no other file.
# cmake -DSOURCE_DIR=web -DPROGRAM=module.js -DOUTPUT=index.html -P inline_page.cmake
file(READ ${SOURCE_DIR}/index.html page)

function(inline tag opening closing file)
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "web/index.html has no ${tag}")
  endif()
  file(READ ${file} content)
  # Inside an element, only its own end tag could end it early.
  string(REPLACE "</script" "<\\/script" content "${content}")
  string(REPLACE "</style" "<\\/style" content "${content}")
  string(REPLACE "${tag}" "${opening}\n${content}${closing}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

inline("<link rel=\"stylesheet\" href=\"style.css\">" "<style>" "</style>" ${SOURCE_DIR}/style.css)
inline("<script src=\"programa.js\"></script>" "<script>" "</script>" ${PROGRAM})
inline("<script src=\"page.js\"></script>" "<script>" "</script>" ${SOURCE_DIR}/page.js)
# The page must fit in 400 KB, so that it goes by mail and onto any course page.
string(LENGTH "${page}" size)
if(size GREATER 409600)
  message(FATAL_ERROR "the page would have ${size} bytes, more than 409,600")
endif()
file(WRITE ${OUTPUT} "${page}")
