# Writes the WHO's LMS tables as constant arrays of C++, so that the program
# reads no file at run time. Called as
#   cmake -DOUT=Tables.cpp -DTABLES="name;..." -DDIR=data -P EmbedTables.cmake
# Each table is tab-separated: a header line, then sex, age or length, L, M,
# S and, in some tables, a column saying lying or standing, which the age
# already tells and which is left out.
set(text "// Made at build time from growth/data by growth/EmbedTables.cmake.\n")
string(APPEND text "#include \"growth/Tables.h\"\n\nnamespace growth::tables {\nnamespace {\n")
set(spans "")
foreach(name IN LISTS TABLES)
  file(READ ${DIR}/${name}.txt rows)
  string(REPLACE "\r" "" rows "${rows}")
  string(FIND "${rows}" "\n" header)
  math(EXPR header "${header} + 1")
  string(SUBSTRING "${rows}" ${header} -1 rows)
  string(REGEX REPLACE "\t[LH]\n" "\n" rows "${rows}")
  string(REPLACE "\t" ", " rows "${rows}")
  string(REGEX REPLACE "([^\n]+)\n" "    {\\1},\n" rows "${rows}")
  string(APPEND text "constexpr Row ${name}Rows[] = {\n${rows}};\n")
  string(APPEND spans "const std::span<const Row> ${name}{${name}Rows};\n")
endforeach()
string(APPEND text "}  // namespace\n\n${spans}\n}  // namespace growth::tables\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
