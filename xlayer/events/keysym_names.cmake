# Writes the table of keysym names from Tarn's keysym header, so that the
# names XKeysymToString and XStringToKeysym know are exactly the keysyms the
# header defines. Run as: cmake -DHEADER=keysym.h -DOUTPUT=keysym_names.inc -P
file(STRINGS ${HEADER} lines REGEX "^#define XK_[A-Za-z0-9_]+[ \t]+0x[0-9A-Fa-f]+")
set(body "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^#define XK_([A-Za-z0-9_]+)[ \t]+(0x[0-9A-Fa-f]+).*$" "    {\\2, \"\\1\"},\n"
         entry "${line}")
  string(APPEND body "${entry}")
endforeach()
file(WRITE ${OUTPUT}.new
  "// Generated from ${HEADER}: every keysym the header defines, in its order.\n${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
