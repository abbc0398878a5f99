# Makes a user guide's HTML page: the Markdown source through cmark (CommonMark), set into the
# page around it, which takes its title from the source's first heading and the language given.
# Run as cmake -DCMARK=... -DSOURCE=... -DPAGE=... -DLANG=de|en -DOUTPUT=... -P make_guide.cmake.
execute_process(COMMAND ${CMARK} ${SOURCE} OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark could not convert ${SOURCE}")
endif()
file(STRINGS ${SOURCE} heading ENCODING UTF-8 LIMIT_COUNT 1 REGEX "^# ")
string(REGEX REPLACE "^# " "" title "${heading}")
file(READ ${PAGE} page)
string(REPLACE "@GUIDE_TITLE@" "${title}" page "${page}")
string(REPLACE "@GUIDE_LANG@" "${LANG}" page "${page}")
string(REPLACE "@GUIDE_BODY@" "${body}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
