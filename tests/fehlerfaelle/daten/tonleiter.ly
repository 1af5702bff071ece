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
c1 d1 e1 f1 g1 a1 b1 c'1 d'1 e'1 f'1 g'1 a'1 b'1 c''1 d''1 \bar "||" }
    >>
  }
  \layout { }
  \midi { }
  \header { }
}
