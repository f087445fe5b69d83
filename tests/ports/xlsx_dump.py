"""Prints the first sheet of an .xlsx workbook as JSON, for tests that read back what the
program wrote: every cell holding a value or a style (value, type, number format, font,
fill, horizontal alignment, wrap, borders), the merged ranges and the column widths."""
import datetime
import json
import sys

import openpyxl


def cell_value(cell):
    value = cell.value
    if isinstance(value, datetime.datetime):
        return value.date().isoformat()
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def border_of(cell):
    sides = [cell.border.left, cell.border.right, cell.border.top, cell.border.bottom]
    styles = {side.style for side in sides}
    if styles == {"thin"}:
        return "thin"
    if styles == {None}:
        return None
    return "partial"


def fill_of(cell):
    fill = cell.fill
    if fill is None or fill.fill_type != "solid":
        return None
    return fill.fgColor.rgb


def main(path):
    workbook = openpyxl.load_workbook(path)
    sheet = workbook.worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if type(cell).__name__ == "MergedCell" and not cell.has_style:
                continue
            if cell.value is None and not cell.has_style:
                continue
            cells[cell.coordinate] = {
                "value": cell_value(cell),
                "type": cell.data_type,
                "format": cell.number_format,
                "font": cell.font.name,
                "size": cell.font.sz,
                "bold": bool(cell.font.b),
                "fill": fill_of(cell),
                "align": cell.alignment.horizontal,
                "wrap": bool(cell.alignment.wrap_text),
                "border": border_of(cell),
            }
    widths = {}
    for letter, dimension in sheet.column_dimensions.items():
        if dimension.customWidth or dimension.width:
            for index in range(dimension.min, dimension.max + 1):
                widths[openpyxl.utils.get_column_letter(index)] = dimension.width
    json.dump({
        "sheets": workbook.sheetnames,
        "maxRow": sheet.max_row,
        "maxColumn": sheet.max_column,
        "merges": sorted(str(r) for r in sheet.merged_cells.ranges),
        "widths": widths,
        "cells": cells,
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
