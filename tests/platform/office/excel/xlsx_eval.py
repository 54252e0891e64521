#!/usr/bin/python3
# xlsx_eval.py <workbook> <expression>...
# Loads the workbook with openpyxl and prints the value of each expression on a line of its own;
# `wb` is the workbook, `ws(n)` its n-th sheet (from 1), `c(n, "A1")` a cell of it.
import sys
import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])


def ws(n):
    return wb.worksheets[n - 1]


def c(n, ref):
    return ws(n)[ref]


for expression in sys.argv[2:]:
    print(eval(expression))
