# Checks a capture of a symbols plot (one byte per cell: blocks as #, the diamond as D) against
# the data it plots. Variables: columns, rows (the terminal), mode ("WIDTH HEIGHT PLOT-WIDTH
# PLOT-HEIGHT" of the graphics mode), data (the data file), ys and x_column (the variables),
# vertical, horizontal and title (the texts typed), ascii (1 outside UTF-8). Prints one line
# of findings and every failure; exits 1 if any.

function fail(message) {
  failures = failures "\n  " message
  ++failure_count
}

# The cell whose blocks show pixel px, as the painter scales: two pixels a cell, and target
# pixel t covers the source pixels from t * pixels / (2 * cells) on, rounded down.
function cell_of(px, cells, pixels) {
  return int((int(((px + 1) * 2 * cells + pixels - 1) / pixels) - 1) / 2)
}

function at(row, column) { return substr(screen[row], column + 1, 1) }

function exponent_for(value) {
  if (value < 0) value = -value
  return value != 0 && (value <= 0.0001 || value >= 10000)
}

# A tick number as the program writes it, blanks before it left out. The program rounds a
# decimal half away from zero (6.825E+05 gives 6.83E+05); printf would round it to even.
function tick_number(value, exponent) {
  value *= 1 + 1e-12
  return exponent ? sprintf("%.2E", value) : sprintf("%.3f", value)
}

# The row and column (0-based) of `text` standing on its own (no digit or point touching it),
# as "row column", or "" when it is not on the screen.
function find_text(text, row, line, from, found, before, after) {
  for (row = 0; row < line_count; ++row) {
    line = screen[row]
    from = 0
    while ((found = index(substr(line, from + 1), text)) > 0) {
      found += from
      before = substr(line, found - 1, 1)
      after = substr(line, found + length(text), 1)
      if (before !~ /[0-9.]/ && after !~ /[0-9.E]/) return row " " (found - 1)
      from = found
    }
  }
  return ""
}

BEGIN {
  split(mode, m, " ")
  width = m[1]; height = m[2]; plot_width = m[3]; plot_height = m[4]
  y_count = split(ys, y_columns, ",")
  marker[1] = "+"; marker[2] = "x"; marker[3] = ascii ? "o" : "D"

  # The data: the first line is the header.
  case_count = 0
  while ((getline line < data) > 0) {
    if (++line_number == 1) continue
    n = split(line, fields, /[ \t,]+/)
    if (n == 0) continue
    ++case_count
    for (k = 1; k <= n; ++k) value[case_count, k] = fields[k] + 0
  }
  # The automatic ranges: the X variable's, and all Y variables' together.
  for (c = 1; c <= case_count; ++c) {
    v = value[c, x_column]
    if (c == 1 || v < x_low) x_low = v
    if (c == 1 || v > x_high) x_high = v
    for (j = 1; j <= y_count; ++j) {
      v = value[c, y_columns[j]]
      if ((c == 1 && j == 1) || v < y_low) y_low = v
      if ((c == 1 && j == 1) || v > y_high) y_high = v
    }
  }

  # The picture's place: the painter's 4:3 block of cells of 10 x 20 pixels, off the last row.
  picture_rows = rows - 1
  picture_columns = int((2 * picture_rows * 20 * 4 + 10 * 3) / (2 * 10 * 3))
  if (picture_columns > columns) {
    picture_columns = columns
    picture_rows = int((2 * picture_columns * 10 * 3 + 20 * 4) / (2 * 20 * 4))
    if (picture_rows > rows - 1) picture_rows = rows - 1
  }
  top = int((rows - 1 - picture_rows) / 2)
  left = int((columns - picture_columns) / 2)
}

{ screen[NR - 1] = $0 }

END {
  line_count = NR
  if (at(top + cell_of(4, picture_rows, height), left + cell_of(4, picture_columns, width)) == " ")
    fail("no frame corner where the picture should begin (row " top ", column " left ")")

  # The title and the horizontal label, each whole on one line, once.
  split(title "\n" horizontal, texts, "\n")
  for (t = 1; t <= 2; ++t) {
    count = 0
    for (row = 0; row < line_count; ++row) if (index(screen[row], texts[t]) > 0) ++count
    if (count != 1) fail("\"" texts[t] "\" stands on " count " lines, not one")
  }

  # The vertical label: its characters down one column.
  label_found = 0
  for (row = 0; row + length(vertical) <= line_count && !label_found; ++row) {
    for (column = 0; column < columns && !label_found; ++column) {
      k = 0
      while (k < length(vertical) && at(row + k, column) == substr(vertical, k + 1, 1)) ++k
      if (k == length(vertical)) label_found = 1
    }
  }
  if (!label_found) fail("the vertical label \"" vertical "\" is not down one column")

  # Horizontal numbers at every 100 pixels, on one line, left to right.
  exponent = exponent_for(x_low) || exponent_for(x_high)
  number_line = -1; last_column = -1
  for (offset = 0; offset <= plot_width; offset += 100) {
    text = tick_number(x_low + offset * (x_high - x_low) / plot_width, exponent)
    place = find_text(text)
    if (place == "") { fail("horizontal number " text " is not on the screen whole"); continue }
    split(place, p, " ")
    if (number_line >= 0 && p[1] != number_line) fail("horizontal number " text " on another line")
    if (p[2] <= last_column) fail("horizontal number " text " out of order")
    number_line = p[1]; last_column = p[2]
    numbers = numbers " " text
  }
  # Vertical numbers at every 24 pixels, one a line, the highest on top, ending in one column.
  exponent = exponent_for(y_low) || exponent_for(y_high)
  last_row = line_count; end_column = -1
  for (offset = 0; offset <= plot_height; offset += 24) {
    text = tick_number(y_low + offset * (y_high - y_low) / plot_height, exponent)
    place = find_text(text)
    if (place == "") { fail("vertical number " text " is not on the screen whole"); continue }
    split(place, p, " ")
    if (p[1] >= last_row) fail("vertical number " text " not above the one before")
    end = p[2] + length(text)
    if (end_column >= 0 && end != end_column) fail("vertical number " text " ends elsewhere")
    last_row = p[1]; end_column = end
    ++vertical_numbers
  }

  # The points, in the order they are drawn: each case, its Y variables in turn.
  point_count = 0
  for (c = 1; c <= case_count; ++c) {
    xv = value[c, x_column]
    if (xv < x_low || xv > x_high) continue
    px = 100 + int((xv - x_low) * plot_width / (x_high - x_low))
    for (j = 1; j <= y_count; ++j) {
      yv = value[c, y_columns[j]]
      if (yv < y_low || yv > y_high) continue
      py = 20 + int((y_high - yv) * plot_height / (y_high - y_low))
      ++point_count
      point_row[point_count] = top + cell_of(py, picture_rows, height)
      point_column[point_count] = left + cell_of(px, picture_columns, width)
      point_series[point_count] = j
      point_label[point_count] = "case " c " variable " y_columns[j] " (" xv ", " yv ")"
      last_in_cell[point_row[point_count], point_column[point_count]] = point_count
    }
  }
  hidden = 0
  for (n = 1; n <= point_count; ++n) {
    r = point_row[n]; col = point_column[n]; want = marker[point_series[n]]
    later = last_in_cell[r, col]
    if (later > n && point_series[later] != point_series[n]) { ++hidden; continue }
    seen = 0
    for (dr = -1; dr <= 1; ++dr) for (dc = -1; dc <= 1; ++dc) if (at(r + dr, col + dc) == want) seen = 1
    if (!seen) fail(point_label[n] ": no " want " within a cell of row " r " column " col)
    else near[point_series[n], r, col] = 1
  }
  # And no marker character in the plot area without a point of its variable beside it.
  first_row = top + cell_of(20, picture_rows, height)
  last_plot_row = top + cell_of(20 + plot_height - 1, picture_rows, height)
  first_column = left + cell_of(101, picture_columns, width)
  last_plot_column = left + cell_of(100 + plot_width, picture_columns, width)
  for (r = first_row; r <= last_plot_row; ++r) {
    for (col = first_column; col <= last_plot_column; ++col) {
      for (j = 1; j <= y_count; ++j) {
        if (at(r, col) != marker[j]) continue
        backed = 0
        for (n = 1; n <= point_count; ++n) {
          if (point_series[n] == j && point_row[n] - r <= 1 && r - point_row[n] <= 1 &&
              point_column[n] - col <= 1 && col - point_column[n] <= 1) backed = 1
        }
        if (!backed) fail("a " marker[j] " at row " r " column " col " where no point lies")
      }
    }
  }

  printf "%d points checked (%d under a later one), numbers%s and %d down the side", \
    point_count, hidden, numbers, vertical_numbers
  if (failure_count > 0) {
    print failures
    exit 1
  }
  print ""
}
