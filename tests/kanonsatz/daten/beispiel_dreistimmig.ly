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
R1 R1 a'1 c''1 b'1 g'1 R1 R1 \bar "||" }
\new Staff { \set Staff.midiInstrument = #"string ensemble 1"  \clef treble \time 2/2 d'1 f'1 e'1 c'1 R1 R1 R1 R1 \bar "||" }
\new Staff { \set Staff.midiInstrument = #"string ensemble 1"  \clef bass \time 2/2 R1 R1 R1 R1 d1 f1 e1 c1 \bar "||" }
    >>
  }
  \layout { }
  \midi { }
  \header { }
}
