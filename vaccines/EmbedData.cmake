# Writes the CDC's CDSi supporting data as C++ initializers, so that the
# program reads no file at run time. Called as
#   cmake -DOUT=Tables.cpp -DDIR=data -DSRC=vaccines "-DANTIGENS=Hib;..." -P EmbedData.cmake
# xsltproc turns each XML file into one initializer.
set(antigens "")
foreach(name IN LISTS ANTIGENS)
  execute_process(COMMAND xsltproc ${SRC}/Antigen.xsl "${DIR}/AntigenSupportingData- ${name}-508.xml"
                  OUTPUT_VARIABLE one RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "xsltproc could not read the ${name} supporting data")
  endif()
  string(APPEND antigens "${one}")
endforeach()
execute_process(COMMAND xsltproc ${SRC}/Schedule.xsl ${DIR}/ScheduleSupportingData.xml
                OUTPUT_VARIABLE schedule RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xsltproc could not read the schedule supporting data")
endif()
set(text "// Made at build time from vaccines/data by vaccines/EmbedData.cmake.\n")
string(APPEND text "#include \"vaccines/Tables.h\"\n\nnamespace vaccines::tables {\n\n")
string(APPEND text "const std::vector<Antigen>& Antigens()\n{\n    static const std::vector<Antigen> antigens{\n${antigens}};\n    return antigens;\n}\n\n")
string(APPEND text "const Schedule& ScheduleData()\n{\n    static const Schedule schedule{\n${schedule}};\n    return schedule;\n}\n\n}  // namespace vaccines::tables\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
