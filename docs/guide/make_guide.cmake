# Makes the user guide's HTML page: the Markdown source through cmark (CommonMark), set into the
# page around it. Run as cmake -DCMARK=... -DSOURCE=... -DPAGE=... -DOUTPUT=... -P make_guide.cmake.
execute_process(COMMAND ${CMARK} ${SOURCE} OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark could not convert ${SOURCE}")
endif()
file(READ ${PAGE} page)
string(REPLACE "@GUIDE_BODY@" "${body}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
