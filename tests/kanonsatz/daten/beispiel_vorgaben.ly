\version "2.12.2"
\header
{
title = "Kanon für \"Tom\" & 'Jerry' <\\{}> #(x) $y %z"
}

\score
{
  {

    <<
\new Staff { \set Staff.midiInstrument = #"flute"  \clef treble \time 2/2     \set Score.tempoHideNote = ##t
    \tempo 1 = 100
R1 R1 a'1 e'1 d'1 e'1 d'1 e''1 R1 R1 \bar "||" }
\new Staff { \set Staff.midiInstrument = #"acoustic grand"  \clef bass \time 2/2 d'1 a1 g1 a1 g1 a'1 R1 R1 R1 R1 \bar "||" }
\new Staff { \set Staff.midiInstrument = #"cello"  \clef bass \time 2/2 R1 R1 R1 R1 d1 a,1 g,1 a,1 g,1 a1 \bar "||" }
    >>
  }
  \layout { }
  \midi { }
  \header { }
}
