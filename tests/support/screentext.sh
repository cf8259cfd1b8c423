# Sourced by the real-window tests that read text off the screen: a screen area captured to a
# file, and the text of such a capture read by OCR (tesseract). The capture is made grey,
# inverted to dark on light and enlarged four times, which the recogniser reads best; the word
# lists are off, since the texts are names and paths, not words; only characters that paths and
# key names use are considered, so that a backslash is never taken for a bar or a slash.
ocr_characters='ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\:._-()+~ '
capture() { # x y w h file
  import -window root -crop "$3x$4+$1+$2" +repage "$5" 2>/dev/null
}
# The lines of text in a capture, empty lines left out.
read_text() { # file
  convert "$1" -colorspace gray -negate -resize 400% png:- 2>/dev/null |
    tesseract stdin stdout --psm 6 -c load_system_dawg=0 -c load_freq_dawg=0 \
      -c tessedit_char_whitelist="$ocr_characters" 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d'
}
# How many pixels of a capture have the colour that the awk condition on r, g, b describes.
count_in_capture() { # file condition
  convert "$1" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3 |
    awk "{ r = \$1; g = \$2; b = \$3 } ($2) { n++ } END { print n + 0 }"
}
