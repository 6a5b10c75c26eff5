#!/usr/bin/env bash
# Writes a made-up GEDCOM file of PEOPLE people, in the form the exporter
# writes, to stdout: for timing the importers on a large file.
#   large_gedcom.sh PEOPLE > FILE
# People 2f-1 and 2f are the husband and wife of family f; the families
# form a binary tree, the children of family f being the couples of
# families 2f and 2f+1. Every fourth person has a note of three lines.
set -euo pipefail
if [ $# -ne 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: large_gedcom.sh PEOPLE > FILE" >&2
  exit 2
fi
awk -v people="$1" 'BEGIN {
  ORS = "\r\n"
  split("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC", month, " ")
  split("Brandt Vogt Müller Haas Côté Åberg Nilsson Lefèvre", surname, " ")
  split("Heinrich Dorothea Johann Christina Zoë Åsa Marie-Louise Georg", given, " ")
  print "0 HEAD"; print "1 SOUR KINSCRIBE"; print "2 VERS 1.0.0"; print "2 NAME Kinscribe"
  print "1 DATE 24 DEC 2026"; print "2 TIME 05:47:41"; print "1 SUBM @U1@"
  print "1 GEDC"; print "2 VERS 5.5.1"; print "2 FORM LINEAGE-LINKED"; print "1 CHAR UTF-8"
  print "0 @U1@ SUBM"; print "1 NAME Unknown"
  families = int((people + 1) / 2)
  for (p = 1; p <= people; p++) {
    family = int((p + 1) / 2)
    depth = int(log(family) / log(2))
    name = given[(p % 8) + 1] " " given[((p * 3) % 8) + 1]
    last = surname[(family % 8) + 1]
    print "0 @I" p "@ INDI"
    print "1 NAME " name " /" last "/"; print "2 GIVN " name; print "2 SURN " last
    print "1 SEX " (p % 2 ? "M" : "F")
    print "1 BIRT"
    print "2 DATE " (p % 28) + 1 " " month[(p % 12) + 1] " " 1990 - 25 * depth - (p % 7)
    print "2 PLAC Bremen, , Bremen, Germany"
    if (p % 3 == 0) { print "1 DEAT"; print "2 DATE ABT " 2020 - 25 * depth }
    print "1 RIN " p
    if (p % 4 == 0) {
      print "1 NOTE Note of person " p ", mail: person" p "@@example.org"
      print "2 CONT A second line, cut in the midd"
      print "2 CONC le of a word."
    }
    if (family >= 2) print "1 FAMC @F" int(family / 2) "@"
    print "1 FAMS @F" family "@"
  }
  for (f = 1; f <= families; f++) {
    print "0 @F" f "@ FAM"
    print "1 HUSB @I" 2 * f - 1 "@"
    if (2 * f <= people) print "1 WIFE @I" 2 * f "@"
    for (c = 4 * f - 1; c <= 4 * f + 2 && c <= people; c++) print "1 CHIL @I" c "@"
    print "1 MARR"; print "2 DATE " 2015 - 25 * int(log(f) / log(2))
    print "1 RIN " f
  }
  print "0 TRLR"
}'
