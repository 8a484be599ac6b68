#!/usr/bin/env python3
"""The expressway's design, worked out from the fixed poses it must serve.

The starts of the game (and of its earlier spawners) stand where they stand; each main line is
laid through them by points of intersection on the tangents they lie on, and its profile holds a
straight grade through their heights. This script writes that design, the input of roadgen:

    python3 tools/roadgen/design/expressway.py tools/roadgen/Expressway.json
    build/release/tools/roadgen/roadgen tools/roadgen/Expressway.json Expressway.xodr

It needs nothing beyond the Python standard library. Coordinates are OpenDRIVE's: x east, y north
(the world's z); a start's yaw is the world's (0 north, 90 east).
"""
import json
import math
import sys

W=3.5
def hdg(yaw): return math.radians(90-yaw)
def d(h): return (math.cos(h), math.sin(h))
def left(h): return (-math.sin(h), math.cos(h))
def ref_point(x, y, yaw, lane):
    """The reference line's point beside a start in lane `lane` (1 = next to the median)."""
    h=hdg(yaw); l=left(h)
    return (x + l[0]*(lane-0.5)*W, y + l[1]*(lane-0.5)*W)
def along(p, h, dist): return (p[0]+math.cos(h)*dist, p[1]+math.sin(h)*dist)
def meet(p1,h1,p2,h2):
    """Where the line through p1 along h1 meets the line through p2 along h2."""
    d1=d(h1); d2=d(h2)
    den=d1[0]*d2[1]-d1[1]*d2[0]
    t=((p2[0]-p1[0])*d2[1]-(p2[1]-p1[1])*d2[0])/den
    return (p1[0]+d1[0]*t, p1[1]+d1[1]*t)
def pi(p, r=0, ls=0): return {"x":round(p[0],3),"y":round(p[1],3),"radius":r,"transition":ls}


routes=[]
def gradeThrough(p1, p2, heading, reach, before, after, curve=600):
    """Profile points that hold a straight grade through two starts on a straight: one `reach`
    metres before the first and one after the second, on the same grade, each rounded by `curve`."""
    (a,za),(b,zb)=p1,p2
    dist=math.dist(a,b); g=(zb-za)/dist; h=math.radians(heading)
    pa=along(a,h,-reach); pb=along(b,h,reach)
    return before+[{"x":pa[0],"y":pa[1],"z":za-g*reach,"curve":curve},{"x":pb[0],"y":pb[1],"z":zb+g*reach,"curve":curve}]+after
def route(name, lanes, plan, profile, closed=False, speed=100, **kw):
    r={"name":name,"lanes":lanes,"speed":speed,"closed":closed,"plan":plan,"profile":profile}
    r.update(kw); routes.append(r); return r

# ---- Ring A, the Central Circuit: anticlockwise outside (east along its south side), clockwise inside.
route("CentralCircuitOuter", 3,
      [pi((-700,-1),400,120), pi((1450,-1),400,120), pi((1450,1300),400,120), pi((-700,1300),400,120)],
      [{"x":0,"y":-1,"z":72.2533,"curve":300}, {"x":800,"y":-1,"z":69.5868,"curve":300},
       {"x":1450,"y":650,"z":72,"curve":400}, {"x":375,"y":1300,"z":75,"curve":400},
       {"x":-700,"y":650,"z":74,"curve":400}], closed=True, signedAs="Central Circuit")
route("CentralCircuitInner", 3,
      [pi((1423.5,25.5),373.5,120), pi((-673.5,25.5),373.5,120), pi((-673.5,1273.5),373.5,120), pi((1423.5,1273.5),373.5,120)],
      [{"x":900,"y":25.5,"z":57.9264,"curve":300}, {"x":0,"y":25.5,"z":69.2756,"curve":300},
       {"x":-673.5,"y":650,"z":66,"curve":400}, {"x":375,"y":1273.5,"z":62,"curve":400},
       {"x":1423.5,"y":650,"z":58,"curve":400}], closed=True, signedAs="Central Circuit")

# ---- The Urban Loop: one way clockwise round its outside, anticlockwise round its inside, the
# two starts on its west side, 24 m apart with the anticlockwise way inside. The inside way runs
# 4 degrees off the outside one, so it turns away east just past its start before they meet.
def axis(yaw): return (math.sin(math.radians(yaw)),math.cos(math.radians(yaw))), (math.cos(math.radians(yaw)),-math.sin(math.radians(yaw)))
def at(p,u,v,a,b): return (p[0]+u[0]*a+v[0]*b, p[1]+u[1]*a+v[1]*b)
U,V=axis(31); Ui,Vi=axis(35)
loopCW=ref_point(-1750.44,3607.5,31,2)
loopCCW=ref_point(-1763.41,3538.58,215,2)
LW=1200; LWi=1040
loopSW=at(loopCW,U,V,-700,0); loopNW=at(loopCW,U,V,1300,0)
route("UrbanLoopClockwise", 3,
      [pi(loopSW,350,120), pi(loopNW,350,120), pi(at(loopNW,U,V,0,LW),350,120), pi(at(loopSW,U,V,0,LW),350,120)],
      [{"x":at(loopCW,U,V,-300,0)[0],"y":at(loopCW,U,V,-300,0)[1],"z":122.70,"curve":300},
       {"x":at(loopCW,U,V,300,0)[0],"y":at(loopCW,U,V,300,0)[1],"z":122.70,"curve":300},
       {"x":loopNW[0],"y":loopNW[1],"z":132,"curve":600},
       {"x":at(loopNW,U,V,0,LW)[0],"y":at(loopNW,U,V,0,LW)[1],"z":136,"curve":600},
       {"x":at(loopSW,U,V,0,LW)[0],"y":at(loopSW,U,V,0,LW)[1],"z":134,"curve":600},
       {"x":loopSW[0],"y":loopSW[1],"z":125,"curve":300}], closed=True, signedAs="Urban Loop")
loopiNW=at(loopCCW,Ui,Vi,1150,0); loopiSW=at(loopCCW,Ui,Vi,-390,0)
route("UrbanLoopAnticlockwise", 3,
      [pi(loopiNW,300,100), pi(loopiSW,300,100), pi(at(loopiSW,Ui,Vi,0,LWi),300,100), pi(at(loopiNW,Ui,Vi,0,LWi),300,100)],
      [{"x":loopCCW[0],"y":loopCCW[1],"z":122.70,"curve":0}], closed=True, signedAs="Urban Loop")

# ---- Line B: off the circuit's west side, south and east through the North Course, north to the
# South Course; back the other way from the South Course and north into the circuit's east side.
th=-4.5
A=(794,-1610.82); B=(1049.77,-1622.59)
refA=ref_point(A[0],A[1],90-th,3)   # NA1nc off in the kerb lane, NCtoSouth in the median lane
eastPI1=meet((-710.5,500),math.radians(-90),refA,math.radians(th))
eastPI2=along(refA,math.radians(th),(3650-refA[0])/math.cos(math.radians(th)))
pP=ref_point(4212,2259,40,2)        # SCtoBay in the middle lane
eastPI3=along(pP,math.radians(50),-1100)
legH=math.atan2(eastPI3[1]-eastPI2[1],eastPI3[0]-eastPI2[0])
# On from the South Course as the Bay Route: north along the east, west along the bay in the north,
# south along the west, west along the bay in the south, round the far west and back east as the
# East Line, under the North Course's line and into the circuit's south side.
brN=ref_point(-1189,8685,-90,1); brN2=ref_point(-1229,8685,-90,1)
bay=ref_point(-6081,2023,-91,1)
e1=ref_point(-4229.7,861,90,1); e2=ref_point(-3495,638,152,1)
C1=meet(pP,math.radians(50),(6000,0),math.radians(90))
C2=(6000,brN[1]); C3=(-4000,brN[1])
C4=meet((-4000,0),math.radians(90),bay,math.radians(181))
C5=meet(bay,math.radians(181),(-7000,0),math.radians(90))
C6=(-7000,e1[1]); C7=meet(e1,0,e2,hdg(152))
C8=meet(e2,hdg(152),(0,-11.5),0)
route("NorthCourseEast", 3,
      [{"ahead":300}, pi(eastPI1,600,150), pi(eastPI2,800,150), pi(eastPI3,1000,150),
       pi(C1,800,150), pi(C2,800,150), pi(C3,800,150), pi(C4,600,150), pi(C5,450,150), pi(C6,450,150),
       pi(C7,300,100), pi(C8,600,150), {"behind":400,"radius":0}],
      gradeThrough((A,155.85),(B,155.542),th,450,[{"x":-710.5,"y":-300,"z":100,"curve":500}],
        gradeThrough((pP,168.95),(along(pP,math.radians(50),100),168.95),50,300,
          [{"x":eastPI2[0],"y":eastPI2[1],"z":162,"curve":800}],
          [{"x":C1[0],"y":C1[1],"z":160,"curve":1000},{"x":6000,"y":6500,"z":120,"curve":1000}]
          + gradeThrough((brN,68.04),(brN2,68.15),180,400,[],[])
          + [{"x":-4000,"y":6000,"z":120,"curve":1000}]
          + gradeThrough((bay,161.40),(along(bay,math.radians(181),100),161.40),181,250,[],[],curve=400)
          + [{"x":-7000,"y":1300,"z":185,"curve":600}]
          + [{"x":e1[0]-400,"y":e1[1],"z":199.85-0.0024*400,"curve":400},
             {"x":along(e2,hdg(152),400)[0],"y":along(e2,hdg(152),400)[1],"z":201.91+0.0024*400,"curve":400},
             {"x":-900,"y":-11.5,"z":83,"curve":800}])),
      **{"from":{"route":"CentralCircuitOuter","x":-700,"y":520},
         "to":{"route":"CentralCircuitOuter","x":-60,"y":-1}}, signedAs="North Course")
# The parallel deck beside the South Course's start, a metre higher: off the left before it, back after.
pQ=ref_point(4206,2273,40,2)
gQ=along(pP,math.radians(50),-700); gQl=along(gQ,math.radians(140),7)
route("SouthCourseUpper", 2,
      [{"ahead":120,"radius":1500}, pi(meet(along(gQl,math.radians(50),120),math.radians(51.9),pQ,math.radians(50)),1500,0),
       pi(along(pQ,math.radians(50),450),1500,0), {"behind":120,"radius":1500}],
      gradeThrough((pQ,169.95),(along(pQ,math.radians(50),100),169.95),50,200,[],[],curve=300),
      **{"from":{"route":"NorthCourseEast","x":gQ[0],"y":gQ[1],"side":"left"},
         "to":{"route":"NorthCourseEast","x":along(pP,math.radians(50),800)[0],"y":along(pP,math.radians(50),800)[1],"side":"left"}},
      speed=80, signedAs="South Course")
swA=ref_point(5179.4,3493.8,221,2); swB=ref_point(5133,3438,220,2)
hsw=math.atan2(swB[1]-swA[1],swB[0]-swA[0])
w1=(2333,-1612.05); w2=(2018,-1610.75); hw=math.atan2(w2[1]-w1[1],w2[0]-w1[0])
legW=along(eastPI2,legH+math.pi/2,400)      # 400 m west of the eastbound's northward leg
westPI1=meet(swA,hsw,legW,legH+math.pi)
westPI2=meet(legW,legH+math.pi,w1,hw)
westPI3=(1460.5, w1[1]+(1460.5-w1[0])*math.tan(hw))
# The Bay Route's other way: north along the west from its start there, east along the north bay,
# south along the east, into the South Course's south-west way.
bn=ref_point(-3487.64,2204.04,-37,1)
N1=meet(bn,hdg(-37),(-3950,0),math.radians(90))
N2=(-3950,8640); N3=(5950,8640)
N4=meet(N3,math.radians(-90),swA,hsw)
# It leaves the Urban Loop's outside way on the loop's outer side, south-west down to the bay.
lbGore=at(loopSW,U,V,0,210)
lbStart=at(lbGore,U,V,-10.5,0)
D1=along(lbStart,math.atan2(-V[1],-V[0]),350)
D2=along(bn,hdg(-37),-800)
route("NorthCourseWest", 3,
      [{"ahead":620,"radius":300,"transition":100}, pi(D2,400,150), pi(N1,600,150), pi(N2,750,150), pi(N3,750,150), pi(N4,800,150),
       pi(westPI1,1000,150), pi(westPI2,600,150), pi(westPI3,300,120), {"behind":300}],
      gradeThrough((bn,200.81),(along(bn,hdg(-37),100),200.81),90+37,300,[],[])
      + [{"x":-3950,"y":6000,"z":130,"curve":1000},{"x":1200,"y":8640,"z":90,"curve":1000},
         {"x":5950,"y":6500,"z":130,"curve":1000}]
      + gradeThrough(((swA[0],swA[1]),169.782),((swB[0],swB[1]),170.05),math.degrees(hsw),350,[],
                   gradeThrough((w1,156.75),(w2,155.97),180,400,[{"x":(westPI1[0]+westPI2[0])/2,"y":(westPI1[1]+westPI2[1])/2,"z":162,"curve":800}],
                                [{"x":1460.5,"y":-500,"z":105,"curve":800}])),
      **{"from":{"route":"UrbanLoopClockwise","x":lbGore[0],"y":lbGore[1],"side":"left"},
         "to":{"route":"CentralCircuitOuter","x":1450,"y":600}}, signedAs="Central Circuit")
# Off the Bay Route's northbound west side, east past the older patrol's start into the Urban
# Loop's west side.
sts=ref_point(-2563,3729,52,1)
blEnd=at(loopCW,U,V,500,-7)
blQ1=along(sts,hdg(52),250)
route("BayToLoop", 2,
      [{"ahead":420,"radius":300,"transition":100}, pi(along(sts,hdg(52),-400),1500,0), pi(blQ1,400,100),
       {"behind":250,"radius":300,"transition":100}],
      gradeThrough((sts,122.09),(along(sts,hdg(52),60),122.09),52,120,[],[],curve=160),
      **{"from":{"route":"NorthCourseWest","x":along(bn,hdg(-37),450)[0],"y":along(bn,hdg(-37),450)[1]},
         "to":{"route":"UrbanLoopClockwise","x":at(loopCW,U,V,500,0)[0],"y":at(loopCW,U,V,500,0)[1],"side":"left"}},
      speed=70, signedAs="Urban Loop")


# ---- The links that make it one network. Bearings are the world's (0 north, 90 east).
def ahead_of(p, bearing, dist): return along(p, hdg(bearing), dist)
def beside(p, bearing, right): return along(p, hdg(bearing)-math.pi/2, right)
def crossing(p1, b1, p2, b2): return meet(p1, hdg(b1), p2, hdg(b2))
loopNE=at(loopNW,U,V,0,LW); loopSE=at(loopSW,U,V,0,LW)
loopiSE=at(loopiSW,Ui,Vi,0,LWi); loopiNE=at(loopiNW,Ui,Vi,0,LWi)

# Off the circuit's outside way along its north side, north-west to the Urban Loop's south side,
# joining it on the outside just past its south-east corner.
ctlEnd=at(loopSE,U,V,0,0)
ctlIn=beside(ahead_of(ctlEnd,301,-300),301,-10.5)
ctlPI=crossing((0,1310.5),270,ctlIn,301)
route("CircuitToLoop", 2,
      [{"ahead":300,"radius":500,"transition":100}, {"behind":400,"radius":500,"transition":100}],
      [], **{"from":{"route":"CentralCircuitOuter","x":1000,"y":1300},
             "to":{"route":"UrbanLoopClockwise","x":ctlEnd[0],"y":ctlEnd[1],"side":"left"}}, signedAs="Urban Loop")

# Off the Bay Route's first way south-west from the Urban Loop, south-east under the circuit's
# outside way into its inside way along the north side.
ncwPI0=at(at(lbGore,U,V,-10.5,0),U,V,0,-620)
laGore=ahead_of(ncwPI0,198,680)
laIn=(-400,1280.5)
laPI=crossing(beside(laGore,198,-7),198,laIn,108)
route("LoopToCircuit", 2,
      [{"ahead":math.dist(beside(laGore,198,-7),laPI),"radius":400,"transition":120}, {"behind":300,"radius":600,"transition":120}],
      [{"x":-900,"y":1480,"z":64,"curve":600}],
      **{"from":{"route":"NorthCourseWest","x":laGore[0],"y":laGore[1],"side":"left"},
         "to":{"route":"CentralCircuitInner","x":-100,"y":1273.5,"side":"left"}}, signedAs="Central Circuit")

# Off the circuit's inside way along its west side, under the outside way, over the way in from
# the loop, north under the Urban Loop's south side into its inside way along the east side.
alEnd=at(loopiSE,Ui,Vi,500,0)
alBehind=beside(ahead_of(alEnd,35,-300),35,10.5)
alPI1=(-680.5,1000)
alPI2=crossing(alPI1,320,alBehind,15)
route("CircuitToLoopInside", 2,
      [{"ahead":300,"radius":300,"transition":100}, pi(alPI2,400,100), {"behind":300,"radius":400,"transition":100}],
      [{"x":-760,"y":1150,"z":66,"curve":300},{"x":-1085,"y":1495,"z":82,"curve":300}],
      **{"from":{"route":"CentralCircuitInner","x":-673.5,"y":700,"side":"left"},
         "to":{"route":"UrbanLoopAnticlockwise","x":alEnd[0],"y":alEnd[1]}}, signedAs="Urban Loop")

# Off the Urban Loop's inside way along its north side, under its outside way, north-north-west
# past the two spawners' starts, north-east down the 7% grade a start stands on, and into the Bay
# Route's eastbound way along the north bay. A ramp: the start's grade is more than a main line's.
def lane_ref(x, y, bearing, lane): return ref_point(x, y, bearing, lane)
urOff=lane_ref(-731,6215.2,-35,1)
cc2on=beside(beside((-265,8087),40,-5.0),40,0)   # the two starts on this line lie 3 m apart across it
ccUR=(-122.2,8262)
xGore=along(loopiNE,math.atan2(-Vi[1],-Vi[0]),520)
xPI0=ahead_of(beside(xGore,305,10.5),305,350)
xPI1=crossing(xPI0,15,urOff,325)
xPI2=crossing(urOff,325,cc2on,40)
xEnd=(484,8640)
route("LoopToNorthBay", 2,
      [{"ahead":350,"radius":400,"transition":120}, pi(xPI1,400,120), pi(xPI2,500,120), {"behind":300,"radius":400,"transition":120}],
      gradeThrough((urOff,129.15),(ahead_of(urOff,325,60),129.15),90+35,200,[],[],curve=300)
      + [{"x":ahead_of(cc2on,40,-200)[0],"y":ahead_of(cc2on,40,-200)[1],"z":113.85+0.07*200,"curve":200},
         {"x":ahead_of(cc2on,40,60)[0],"y":ahead_of(cc2on,40,60)[1],"z":113.85-0.07*60,"curve":100},
         {"x":ahead_of(cc2on,40,60+250)[0],"y":ahead_of(cc2on,40,60+250)[1],"z":113.85-0.07*60+(109.20-(113.85-0.07*60))*250/(math.dist(cc2on,beside(ccUR,40,-2.0))-60),"curve":200}],
      **{"from":{"route":"UrbanLoopAnticlockwise","x":xGore[0],"y":xGore[1]},
         "to":{"route":"NorthCourseWest","x":xEnd[0],"y":xEnd[1]}}, speed=80, ramp=True, signedAs="Bay Route")

# Off the Bay Route's eastbound way along the north bay, south-south-east past the spawner's start
# climbing 5.6%, and into the Urban Loop's outside way along its east side.
urOn=lane_ref(-874,6495,146,1)
uEnd=at(loopNE,U,V,-600,0)
uBehind=beside(ahead_of(uEnd,211,-300),211,-10.5)
uPI1=crossing(urOn,146,uBehind,211)
uPI0=crossing((0,8640-10.5),90,urOn,146)
route("NorthBayToLoop", 2,
      [{"ahead":450,"radius":600,"transition":150}, pi(uPI1,500,120), {"behind":300,"radius":3000}],
      [{"x":ahead_of(urOn,146,-150)[0],"y":ahead_of(urOn,146,-150)[1],"z":116.25-0.056*150,"curve":200},
       {"x":ahead_of(urOn,146,150)[0],"y":ahead_of(urOn,146,150)[1],"z":116.25+0.056*150,"curve":200}],
      **{"from":{"route":"NorthCourseWest","x":uPI0[0]-450,"y":8640},
         "to":{"route":"UrbanLoopClockwise","x":uEnd[0],"y":uEnd[1],"side":"left"}}, signedAs="Urban Loop")

# High over the rest: off the Bay Route's northbound way along the west, east-north-east past the
# starts 224 m up, and down into its southbound way along the east.
hEx=lane_ref(-227.27,6652.19,59,1)
hPI1=crossing((-3950+10.5,0),0,hEx,59)
hPI2=ahead_of(hEx,59,2500)
hPI3=(5950-10.5,5600)
route("HighLine", 2,
      [{"ahead":700,"radius":800,"transition":150}, pi(hPI2,800,150), {"behind":600,"radius":800,"transition":150}],
      [{"x":ahead_of(hEx,59,-150)[0],"y":ahead_of(hEx,59,-150)[1],"z":224.19+0.045*150,"curve":200},
       {"x":ahead_of(hEx,59,400)[0],"y":ahead_of(hEx,59,400)[1],"z":224.19-0.045*400,"curve":400}],
      **{"from":{"route":"NorthCourseWest","x":-3950,"y":hPI1[1]-700},
         "to":{"route":"NorthCourseWest","x":5950,"y":5000}}, signedAs="Bay Route")

# ---- A street on the ground under the circuit, one way round a block, for the oldest spawner's
# start at the foot of the central circuit.
g0=ref_point(-1,0,0,1)
route("CircuitStreet", 2,
      [pi((g0[0],-400),300,60), pi((g0[0],1100),300,60), pi((700,1100),300,60), pi((700,-400),300,60)],
      [{"x":g0[0],"y":0,"z":-0.05,"curve":0}], closed=True, speed=50, signedAs="Circuit Street")

# Each point's turn and the tangents either side of it, for whoever moves the points.
for r in routes:
    pts=[p for p in r["plan"] if "x" in p]
    for i in range(1,len(pts)-1):
        a,b,c=pts[i-1],pts[i],pts[i+1]
        h1=math.atan2(b["y"]-a["y"],b["x"]-a["x"]); h2=math.atan2(c["y"]-b["y"],c["x"]-b["x"])
        print(r["name"], i, (round(b["x"]),round(b["y"])), "turn %.1f" % math.degrees(math.remainder(h2-h1,2*math.pi)),
              "legs %.0f %.0f" % (math.dist((a["x"],a["y"]),(b["x"],b["y"])), math.dist((b["x"],b["y"]),(c["x"],c["y"]))),
              file=sys.stderr)
json.dump({"name":"Expressway","routes":routes},open(sys.argv[1],'w'),indent=1)

