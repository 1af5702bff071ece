\version "2.12.2"
\header
{
title = "Kanon"
}

\score
{
  {

    <<
\new Staff { \set Staff.midiInstrument = #"string ensemble 1"  \clef treble \time 2/2     \set Score.tempoHideNote = ##t
    \tempo 1 = 69
R1 R1 a'1^\markup { \circle \bold 2 } c''1 b'1 \bar "||" g'1 b'1 a'1 c''1 b'1\fermata \bar "|." }
\new Staff { \set Staff.midiInstrument = #"string ensemble 1"  \clef treble \time 2/2 d'1^\markup { \circle \bold 1 } f'1 e'1 c'1 e'1 \bar "||" d'1 f'1 e'1 c'1 e'1\fermata \bar "|." }
\new Staff { \set Staff.midiInstrument = #"string ensemble 1"  \clef bass \time 2/2 R1 R1 R1 R1 d1^\markup { \circle \bold 3 } \bar "||" f1 e1 c1 e1 d1\fermata \bar "|." }
    >>
  }
  \layout { }
  \midi { }
  \header { }
}
